" quorvan adventure sources: comments, words with hyphens, and :make
" through qdb build.
if exists('b:did_ftplugin')
  finish
endif
let b:did_ftplugin = 1

setlocal comments=:# commentstring=#\ %s
setlocal iskeyword=@,48-57,_,-
setlocal formatoptions-=t
compiler qdb

let b:undo_ftplugin = 'setlocal comments< commentstring< iskeyword< formatoptions< makeprg< errorformat<'
