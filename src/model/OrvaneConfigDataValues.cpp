/*
 * Binds the settings records during construction, before a caller can change one.
 */
#include "model/OrvaneConfigDataValues.h"

COrvaneConfigDataValues::COrvaneConfigDataValues()
{
    vBindRecords();
}

COrvaneConfigDataValues::~COrvaneConfigDataValues() = default;
