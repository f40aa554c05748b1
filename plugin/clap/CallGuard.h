#pragma once

namespace qclap
{
/** Runs a call made through the C interface, where no exception may pass: a call that throws
    (out of memory, in practice) reports the given failure instead. */
template <typename Result, typename Call>
Result guarded (Result onFailure, Call&& call) noexcept
{
    try
    {
        return call();
    }
    catch (...)
    {
        return onFailure;
    }
}

template <typename Call>
void guarded (Call&& call) noexcept
{
    try
    {
        call();
    }
    catch (...)
    {
    }
}
} // namespace qclap
