#include "app/forms/UWorkspace.h"

TWorkspace::TWorkspace(TConvertFormManager *formManager) : m_formManager(formManager) {}
