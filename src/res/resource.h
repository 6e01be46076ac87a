// The ids of the library's resources. Read by the resource compiler too, hence the macros.
#pragma once

#define IDR_VERSION 1
