" quorvan adventure sources.
autocmd BufRead,BufNewFile *.qdb setfiletype qdb
