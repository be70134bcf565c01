/*
 * Hands the command line to KinweaveApplication::run, whose result becomes the exit code.
 */
#include "app/Application/KinweaveApplication.h"

int main(int argc, char *argv[])
{
    return KinweaveApplication::run(argc, argv);
}
