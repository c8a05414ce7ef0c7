// Standard headers that most engine sources include, parsed once per build instead of once per file.
// Only the standard library belongs here: engine headers would make every edit to them rebuild all.
#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>
