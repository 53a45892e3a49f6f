#include "UWorkspace.h"

TWorkspace::TWorkspace(TConvertFormManager *formManager) : m_formManager(formManager) {}
