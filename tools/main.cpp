/*
 * Passes the arguments after the program name to the command runner.
 */
#include "tools/cli.h"

#include <iostream>

int main(int argc, char **argv)
{
    rol::cli::Args args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return rol::cli::runCli(args, std::cout, std::cerr);
}
