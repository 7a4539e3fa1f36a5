#include <cstdio>

int main() {
    std::puts("zelvaro-score: not built yet");
    return 0;
}
