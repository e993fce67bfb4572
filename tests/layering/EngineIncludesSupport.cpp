// Built only by the layering test: the engine may use the layers below it.
#include "kit/Dispatch.h"
#include "support/Log.h"
