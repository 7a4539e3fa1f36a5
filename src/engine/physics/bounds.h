#pragma once
#include "engine/bounds.h"
