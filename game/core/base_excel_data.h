#pragma once
// Base of the data-table records loaded from data assets.
namespace game {

class BaseExcelData {
  public:
    virtual ~BaseExcelData() = default;
    virtual void Init() {}
};

}  // namespace game
