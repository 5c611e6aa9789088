// Desktop runner placeholder; the engine issue replaces it with the headless runner.
int main() { return 0; }
