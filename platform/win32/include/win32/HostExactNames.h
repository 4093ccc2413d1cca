// A stand-in extension for callers that look names up without regard to
// case themselves: while an ExactNames lives on a thread, every path that
// thread's file calls translate is taken as written, without the
// case-insensitive retry of a name that misses (which scans its folder).
#pragma once

namespace Win32Host
{
class ExactNames
{
public:
    ExactNames();
    ~ExactNames();
    ExactNames(const ExactNames&) = delete;
    ExactNames& operator=(const ExactNames&) = delete;

private:
    bool mWasExact;
};
}
