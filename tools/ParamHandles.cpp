/*
 * Looks a parameter up by its kind and files the typed pointer under its identifier, whose
 * characters must outlive the map because the key is only a view.
 */
#include "tools/ParamHandles.h"

namespace vl {

void ParamHandles::fetch(OFX::ParamSet& params, const char* identifier, ParamKind kind) {
    switch (kind) {
        // The fetch runs before the map is touched, so one that throws adds no entry.
        case ParamKind::Double: _handles[identifier] = params.fetchDoubleParam(identifier); break;
        case ParamKind::Int: _handles[identifier] = params.fetchIntParam(identifier); break;
        case ParamKind::Boolean: _handles[identifier] = params.fetchBooleanParam(identifier); break;
        case ParamKind::Choice: _handles[identifier] = params.fetchStrChoiceParam(identifier); break;
    }
}

}  // namespace vl
