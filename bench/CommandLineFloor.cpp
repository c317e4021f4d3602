// command_line_floor: a program linked with the libraries that vireloom-host links, which does nothing, so that
// command_line_bench can tell what a process of them costs to start on the machine as it is.
int main() { return 0; }
