#include "console/console_state.h"
