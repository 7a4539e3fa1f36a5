/*
 * Prints that the relay is not built and returns failure.
 */
#include <cstdio>

int main() {
    std::fputs("zelvaro-race: the race relay is not built yet\n", stderr);
    return 1;
}
