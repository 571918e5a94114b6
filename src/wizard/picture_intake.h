// The intake's rules live in the core (intake/picture_intake.h); the load
// tab still includes them under this name.
#pragma once

#include "intake/picture_intake.h"
