#include <cstdio>

int main() {
    std::puts("zelvaro: starting");
    return 0;
}
