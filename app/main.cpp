#include <cstdio>
int main() { std::puts("Sundae Run"); return 0; }
