#pragma once
// Whether the engine's physics components are in this tree yet.
#if __has_include("engine/physics/rigidbody.h")
#define STRIKE_HAVE_PHYSICS 1
#else
#define STRIKE_HAVE_PHYSICS 0
#endif
