#pragma once

#define IDD_TEST_TINY_FRAME 500
