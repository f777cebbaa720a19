#ifndef TESTS_SUPPORT_FDLIMIT_H
#define TESTS_SUPPORT_FDLIMIT_H
//------------------------------------------------------------------------------
//  While a NoFreeDescriptors lives, the process can open no further file:
//  open() and opendir() fail. Folders that cannot be read are made this
//  way, as permissions do not stop a test run as root.
//
//  Header only.
//------------------------------------------------------------------------------
#include <sys/resource.h>
#include <unistd.h>

namespace testenv
{
class NoFreeDescriptors
{
public:
    NoFreeDescriptors()
    {
        getrlimit(RLIMIT_NOFILE, &this->saved);
        // the lowest free descriptor becomes the limit: nothing fits below
        const int next = dup(0);
        if (next >= 0)
        {
            close(next);
        }
        rlimit lowered = this->saved;
        lowered.rlim_cur = rlim_t(next < 0 ? 0 : next);
        setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~NoFreeDescriptors() { setrlimit(RLIMIT_NOFILE, &this->saved); }

private:
    NoFreeDescriptors(const NoFreeDescriptors&) = delete;
    NoFreeDescriptors& operator=(const NoFreeDescriptors&) = delete;

    rlimit saved;
};
}

#endif
