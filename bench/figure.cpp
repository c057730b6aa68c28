// figure.cpp: the triangle count.
#include "figure.h"

long trianglesAt(int depth)
{
    long level = 1; // 6^(depth-1)
    for (int i = 1; i < depth; ++i)
        level *= 6;
    return 1 + (level - 1) / 5;
}
