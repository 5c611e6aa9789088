// The loopback game server of the tests lives in tools/loopback, usable without the test framework.
#pragma once

#include "loopback/GameServer.h"
