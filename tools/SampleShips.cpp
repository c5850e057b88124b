#include "SampleShips.h"
