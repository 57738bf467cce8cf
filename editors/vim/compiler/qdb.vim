" :make builds the source with qdb build and jumps to its messages:
" FILE:LINE:COLUMN: error: ... (and warning:, note:), or FILE:LINE: ...;
" qdb test's findings (KEYS:LINE: ...) are read the same way.
if exists('current_compiler')
  finish
endif
let current_compiler = 'qdb'

if exists(':CompilerSet') != 2
  command -nargs=* CompilerSet setlocal <args>
endif

CompilerSet makeprg=qdb\ build\ %:S
CompilerSet errorformat=
      \%f:%l:%c:\ %trror:\ %m,
      \%f:%l:%c:\ %tarning:\ %m,
      \%f:%l:%c:\ %tote:\ %m,
      \%f:%l:%c:\ %m,
      \%f:%l:\ %m,
      \%-G%.%#
