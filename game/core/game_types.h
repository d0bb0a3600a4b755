#pragma once
// Kinds shared across the game's subsystems. The numeric values are stored in save files and data
// assets, so they never change.
#include "engine/core/reflection.h"

namespace game {

// Course class; Num also means "no class chosen".
enum class ClassType { Flat = 0, UpDown = 1, Special = 2, Num = 3 };
enum class LimitType { Frame = 0, Time = 1, Stroke = 2, Num = 3 };
enum class ClearType { Score = 0, Strike = 1, Spare = 2, Pin = 3, Num = 4 };
// Result of one throw.
enum class ResultType { Strike = 0, Spare = 1, Miss = 2, None = 3 };
// Star rank; a lost stage holds -1 (no rank).
enum class ResultStar { Three = 0, Two = 1, One = 2, None = 3, Num = 4 };
enum class PinResetType { Reset = 0, Arrangement = 1, None = 2 };
enum class BallType {
    Soccer = 0,
    AmericanFootball = 1,
    SuperBall = 2,
    Bawling = 3,
    BeachBall = 4,
    Kettle = 5,
    Tire = 6,
    CushionCube = 7,
    Drum = 8,
    Can = 9,
    Num = 10
};
// Ball slot carried into a stage; Normal never wears out.
enum class BallParamType { Normal = 0, Power = 1, Aim = 2, Num = 3 };
enum class Gender { Man = 0, Girl = 1, Num = 2 };

// Stages per class: the capacity of each class's clear records.
inline constexpr int kStagesPerClass = 64;

inline bool IsPlayableClass(ClassType c) {
    return c == ClassType::Flat || c == ClassType::UpDown || c == ClassType::Special;
}
const char* ClassTypeName(ClassType c);

}  // namespace game

ENGINE_ENUM_NAMES(game::ClassType, "Flat", "UpDown", "Special", "Num");
ENGINE_ENUM_NAMES(game::LimitType, "Frame", "Time", "Stroke", "Num");
ENGINE_ENUM_NAMES(game::ClearType, "Score", "Strike", "Spare", "Pin", "Num");
ENGINE_ENUM_NAMES(game::ResultType, "Strike", "Spare", "Miss", "None");
ENGINE_ENUM_NAMES(game::ResultStar, "Three", "Two", "One", "None", "Num");
ENGINE_ENUM_NAMES(game::PinResetType, "Reset", "Arrangement", "None");
ENGINE_ENUM_NAMES(game::BallType, "Soccer", "AmericanFootball", "SuperBall", "Bawling", "BeachBall", "Kettle",
                  "Tire", "CushionCube", "Drum", "Can", "Num");
ENGINE_ENUM_NAMES(game::BallParamType, "Normal", "Power", "Aim", "Num");
ENGINE_ENUM_NAMES(game::Gender, "Man", "Girl", "Num");
