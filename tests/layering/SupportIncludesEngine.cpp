// Built only by the layering test: the support layer sits below the engine, so
// this include must not be found.
#include "engine/Installer.h"
#include "support/Log.h"
