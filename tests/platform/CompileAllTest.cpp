/*
 * Checks, simply by being built, that these platform headers compile together.
 */
#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"
#include "platform/World.h"
#include "platform/Event.h"
#include "platform/Random.h"
#include "platform/Log.h"
#include <gtest/gtest.h>
TEST(Compile, Headers) { SUCCEED(); }
