#pragma once
// Kinds shared by the bowling actors. The stage hub declares the same kinds in its ports header;
// when that lands this header only forwards to it.
namespace game {

// Ball slot; the Normal slot never wears out.
enum class BallParamType { Normal = 0, Power = 1, Aim = 2, Num = 3 };
// Ball object kinds and their weight (the ball holder's own weight type orders them differently).
enum class BallType { Soccer, AmericanFootball, SuperBall, Bawling, BeachBall, Kettle, Tire, CushionCube, Drum, Can, Num };
enum class BallWeightType { Light = 0, Middle = 1, Heavy = 2 };
enum class BallSelecterWeightType { Middle = 0, Light = 1, Heavy = 2 };

// The slot's name as the data paths spell it ("Normal", "Power", "Aim"); empty for Num.
const char* BallParamTypeName(BallParamType t);

}  // namespace game
