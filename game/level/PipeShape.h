// The shapes a pipe piece takes.
#pragma once

enum PipeShape
{
    PIPE_NONE = 0,
    PIPE_CORNER = 1,
    PIPE_HORIZONTAL = 2,
    PIPE_VERTICAL = 3,
    PIPE_UNSET = 11,
};
