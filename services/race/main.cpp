#include <cstdio>

int main() {
    std::puts("zelvaro-race: not built yet");
    return 0;
}
