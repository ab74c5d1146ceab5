#include <gtest/gtest.h>

#include "platform/calendar.h"
