/*
 * Fuzz target that runs each input through the settings-file check.
 */
#include "FuzzEntry.h"

TZ_FUZZ_ENTRY (tzfuzz::checkSettingsFile)
