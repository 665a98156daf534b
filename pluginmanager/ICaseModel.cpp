/*
 * Gives the case model interface its virtual destructor out of line.
 */
#include "pluginmanager/ICaseModel.h"

ICaseModel::~ICaseModel() = default;
