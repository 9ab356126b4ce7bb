# SPDX-License-Identifier: GPL-3.0-or-later
# The hardening Debian builds its packages with (dpkg-buildflags): a stack
# protector, checked buffer functions where the compiler optimises, format
# string checks, and a read-only relocation table bound at start-up. Left out
# of the sanitizer builds, whose run-time checks these would get in the way of.
# -fno-ident leaves out the compiler's version note, which a package does not
# need.
if(NOT MD_FUZZ AND NOT MD_SANITIZE)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security -fno-ident
                      $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
