// The program's version, for its version resource and its release.
#pragma once

#define VISTREL_VERSION_MAJOR 1
#define VISTREL_VERSION_MINOR 0
#define VISTREL_VERSION_PATCH 0
#define VISTREL_VERSION_TEXT "1.0.0.0"
