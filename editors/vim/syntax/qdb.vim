" Vim syntax file for quorvan adventure sources, the language of qdb build.
if exists('b:current_syntax')
  finish
endif

syntax case ignore
syntax iskeyword @,48-57,_,-

" The tokens of the action language, inside the programs of action and auto
" declarations, which run to the next line that starts a declaration.
syntax region qdbProgram matchgroup=qdbDeclaration start=/^\%(action\|auto\)\>/ end=/^\ze[^ \t#]/
      \ contains=qdbCondition,qdbAction,qdbFlow,qdbWord,qdbNumber,qdbRaw,qdbOperator,qdbString,qdbComment
syntax match qdbCondition contained /\<\%(carried\|here\|present\|at\|at-home\|nowhere\|together\|noun-carried\|noun-here\)\>/
syntax match qdbCondition contained /\<\%(noun-present\|noun-at\|noun-at-home\|noun-nowhere\|with-noun\|chance\|equals\)\>/
syntax match qdbCondition contained /\<\%(at-least\|equals-counter\|at-least-counter\|flag\|in-room\|lit\|load-over\|third-is\)\>/
syntax match qdbAction contained /\<\%(move\|move-with\|bring\|send-home\|remove\|swap\|move-noun\|move-noun-with\|bring-noun\)\>/
syntax match qdbAction contained /\<\%(send-noun-home\|remove-noun\|swap-noun\|drop-all\|go-to\|go-to-object\|add-score\)\>/
syntax match qdbAction contained /\<\%(add-health\|add-counter\|set-counter\|set-flag\|clear-flag\|print\|game-over\|light-on\)\>/
syntax match qdbAction contained /\<\%(light-off\|report-health\|pause\|echo-line\|echo-verb\|echo-noun\|echo-third\)\>/
syntax match qdbAction contained /\<\%(save-game\|restore-game\)\>/
syntax match qdbFlow contained /\<\%(end\|not\|else\|byte\)\>/
syntax match qdbWord /\<\%(number\|slot\|items\|fixed\|moves\)\>/

" A declaration starts at the beginning of a line with its keyword;
" properties begin the indented lines of a room, object or message.
syntax match qdbDeclaration /^\%(intro\|verb\|noun\|room\|object\|message\|counter\|flag\|start\)\>/
syntax match qdbSetting /^\%(nouns-per-verb\|action-entries\|header-reserved-pair\|header-reserved\)\>/
syntax match qdbSetting /^\%(object-end-text\|room-end-text\|use-26\|as-found\|layout\|verb-table\|verb-map\|noun-table\|noun-map\)\>/
syntax match qdbProperty /^\s\+\zs\%(at\|home\|weight\|points\|text\|exits\|north\|south\|east\|west\|up\|down\|[nsewud]\)\>/

syntax match qdbNumber /\<-\?\d\+\>/
syntax match qdbRaw /[=@]\s*\d\+/
syntax match qdbOperator /->\|\*/
syntax match qdbEscape /\\\%(n\|t\|"\|\\\|x\x\x\)/ contained
syntax match qdbBadEscape /\\\%([^nt"\\x]\|x\x\=\X\)/ contained
syntax region qdbString start=/"/ skip=/\\\\\|\\"/ end=/"/ oneline contains=qdbEscape,qdbBadEscape
syntax match qdbComment /#.*$/ contains=@Spell

highlight default link qdbDeclaration Statement
highlight default link qdbSetting PreProc
highlight default link qdbProperty Type
highlight default link qdbWord Type
highlight default link qdbCondition Conditional
highlight default link qdbAction Function
highlight default link qdbFlow Keyword
highlight default link qdbNumber Number
highlight default link qdbRaw Special
highlight default link qdbOperator Operator
highlight default link qdbEscape SpecialChar
highlight default link qdbBadEscape Error
highlight default link qdbString String
highlight default link qdbComment Comment

let b:current_syntax = 'qdb'
