#pragma once
// The whole JSON library, for code that reads or builds JSON values (Json and OrderedJson are declared
// in engine/reflect/Field.h). Game code includes this header, never the library's own.
#include <nlohmann/json.hpp>

#include "engine/reflect/Field.h"
