/*
 * Registers the journal-writing ContactLog component so that scene JSON can name it.
 */
#include "physics_test_support.h"

using phystest::ContactLog;
ENGINE_REGISTER_COMPONENT(ContactLog);
