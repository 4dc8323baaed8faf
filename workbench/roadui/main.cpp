#include <iostream>

#include "demo.h"

int main() { return roadui::runHostDemo(std::cout); }
