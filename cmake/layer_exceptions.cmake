# Include edges the layers do not allow yet, as "FILE -> HEADER". Each is code on its way to the
# layer it belongs in: delete its line once the include is gone (the check warns when an entry
# no longer matches anything).
set(CURBSIDE_LAYER_EXCEPTIONS)
