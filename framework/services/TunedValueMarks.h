// The marks of tuned constants, M(value) and M1(value) to M9(value), for the
// source files that use them (and only those: the names are short).
#pragma once

#include "framework/services/TunedValues.h"

#define VESK_TUNED_TEXT(x) #x
#define VESK_TUNED_LINE(x) VESK_TUNED_TEXT(x)
#define VESK_TUNED_MARKER(number) "VESKMODVAL" __FILE__ VESK_TUNED_LINE(__LINE__) "," #number
#define VESK_TUNED_AT(number, value)                                                                        \
    ::Vesk::TunedPick(::Vesk::TunedSiteHolder([]() -> void* {                                                \
                          static ::Vesk::TunedSite<sizeof(VESK_TUNED_MARKER(number))> sSite                 \
                              __attribute__((used)) = {1, nullptr, VESK_TUNED_MARKER(number)};              \
                          return &sSite;                                                                     \
                      }()),                                                                                  \
                      value)

#define M(value) VESK_TUNED_AT(0, value)
#define M1(value) VESK_TUNED_AT(1, value)
#define M2(value) VESK_TUNED_AT(2, value)
#define M3(value) VESK_TUNED_AT(3, value)
#define M4(value) VESK_TUNED_AT(4, value)
#define M5(value) VESK_TUNED_AT(5, value)
#define M6(value) VESK_TUNED_AT(6, value)
#define M7(value) VESK_TUNED_AT(7, value)
#define M8(value) VESK_TUNED_AT(8, value)
#define M9(value) VESK_TUNED_AT(9, value)
