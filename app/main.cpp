#include <cstdio>

int main() {
    std::puts("Spannerfield");
    return 0;
}
