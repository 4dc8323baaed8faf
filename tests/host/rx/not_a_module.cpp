// A shared library without the entry points of an application module.
extern "C" int somethingElse() { return 1; }
