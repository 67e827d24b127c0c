-- Neovim as the language server's client, set up as the README says: opens an HTML and an
-- XHTML template, waits for the diagnostics, asks for completion inside `{dede:arclist `
-- and after `[field:`, inserts what the omnifunc inserts for `{dede:loo`, then edits the
-- buffer and waits for the diagnostics to follow; last, completes `typeid='` in a template
-- of a DedeCMS site with that site's categories. Run by neovim_lsp.sh; exits 0 when all
-- held.
local dir = os.getenv('WORKDIR')
local failures = {}
local function fail(text) table.insert(failures, text) end
local function finish()
  if #failures > 0 then
    io.stderr:write(table.concat(failures, '\n') .. '\n')
    vim.cmd('cquit 1')
  end
  vim.cmd('qall!')
end

-- The README's set-up, as written (Quarnel is found on PATH).
local quarnel
vim.api.nvim_create_autocmd('FileType', {
  pattern = { 'html', 'xhtml', 'htmldjango' },
  callback = function(args)
    quarnel = quarnel or vim.lsp.start_client({ name = 'quarnel', cmd = { 'Quarnel', '--lsp' } })
    vim.lsp.buf_attach_client(args.buf, quarnel)
    vim.bo[args.buf].omnifunc = 'v:lua.vim.lsp.omnifunc' -- completion on Ctrl-X Ctrl-O
  end,
})

local function titleDiagnosticOn(buf, lnum)
  for _, d in ipairs(vim.diagnostic.get(buf)) do
    if d.lnum == lnum and d.code and d.message ~= '' then return true end
  end
  return false
end

-- Most of DedeCMS's own templates have an XHTML doctype: Neovim types them xhtml.
local xhtml = dir .. '/article_article.htm'
vim.fn.writefile({
  '<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Transitional//EN" ' ..
    '"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd">',
  '<html xmlns="http://www.w3.org/1999/xhtml">',
  '<title>{dede:field.title}</title>',
  '</html>',
}, xhtml)
vim.cmd('edit ' .. xhtml)
local xbuf = vim.api.nvim_get_current_buf()
if vim.bo[xbuf].filetype ~= 'xhtml' then fail('the XHTML template is typed ' .. vim.bo[xbuf].filetype) end
if not vim.wait(10000, function() return titleDiagnosticOn(xbuf, 2) end, 10) then
  fail('no diagnostic in the XHTML template: ' .. vim.inspect(vim.diagnostic.get(xbuf)))
end

local path = dir .. '/index.htm'
local template = {
  '<ul>',
  "{dede:arclist row='5'}",
  '<li><a href="[field:arcurl/]">[field:title/]</a></li>',
  '<li>[field:</li>',
  '{/dede:arclist}',
  '</ul>',
  '<title>{dede:field.title}</title>',
  '{dede:global.cfg_webname/}',
  '<p>{dede:arclist </p>',
  '<p>{dede:loo',
}
vim.fn.writefile(template, path)
vim.cmd('edit ' .. path)
local buf = vim.api.nvim_get_current_buf()
if vim.bo[buf].filetype ~= 'html' then fail('index.htm is typed ' .. vim.bo[buf].filetype) end
if not quarnel then fail('the set-up did not start the server'); finish() end

-- `{dede:field.title}` without `/` runs to the next `/}`: reported on line 7.
if not vim.wait(10000, function() return titleDiagnosticOn(buf, 6) end, 10) then
  fail('no coded diagnostic on line 7: ' .. vim.inspect(vim.diagnostic.get(buf)))
end

local client = vim.lsp.get_client_by_id(quarnel)
local function complete(line, character)
  local params = {
    textDocument = { uri = vim.uri_from_bufnr(buf) },
    position = { line = line, character = character },
  }
  local answer = client.request_sync('textDocument/completion', params, 5000, buf)
  if not answer or answer.err then
    fail('completion at ' .. line .. ':' .. character .. ' failed: ' .. vim.inspect(answer))
    return nil
  end
  return answer.result
end
local function labels(line, character)
  local found = {}
  local result = complete(line, character) or {}
  for _, item in ipairs(result.items or result) do found[item.label] = true end
  return found
end
local function expect(found, wanted, where)
  for _, label in ipairs(wanted) do
    if not found[label] then fail(where .. ': no ' .. label) end
  end
end

-- Inside `{dede:arclist `: its attributes; inside the block after `[field:`: its fields.
expect(labels(8, #'<p>{dede:arclist '), { 'row', 'titlelen', 'orderby' }, 'in {dede:arclist ')
expect(labels(3, #'<li>[field:'), { 'title', 'arcurl', 'pubdate' }, 'after [field:')

-- The omnifunc on `{dede:loo`: Neovim's own conversion keeps the items whose word starts
-- with the keyword typed, and the word goes into the buffer as Vim inserts it (a line
-- break in a word would become a NUL byte).
local line = template[10]
local start = vim.fn.match(line, '\\k*$')
local prefix = line:sub(start + 1)
local matches = vim.lsp.util.text_document_completion_list_to_complete_items(
  complete(9, #line), prefix)
local loop
for _, match in ipairs(matches) do
  if match.abbr == 'loop' then loop = match end
end
if not loop then
  fail('the omnifunc offers no loop for ' .. prefix)
else
  if loop.word:find('[%$\n%z]') then fail('the omnifunc would insert ' .. vim.inspect(loop.word)) end
  vim.api.nvim_buf_set_text(buf, 9, start, 9, #line, { loop.word })
  vim.cmd('write')
  local saved = table.concat(vim.fn.readfile(path, 'b'), '\n')
  if saved:find('%z') or saved:find('%$1') then fail('the saved file holds a NUL or a $1') end
  if not saved:find('<p>{dede:loop}{/dede:loop}', 1, true) then
    fail('the completed line reads ' .. vim.api.nvim_buf_get_lines(buf, 9, 10, true)[1])
  end
end

-- An edit: add the missing `/`; the diagnostic on line 7 goes away.
vim.api.nvim_buf_set_text(buf, 6, #'<title>{dede:field.title', 6, #'<title>{dede:field.title', { '/' })
if not vim.wait(10000, function() return not titleDiagnosticOn(buf, 6) end, 10) then
  fail('the diagnostic on line 7 stayed after the fix: ' .. vim.inspect(vim.diagnostic.get(buf)))
end

-- A template inside a DedeCMS site of files alone (no database settings): the category
-- cache names its categories, which `typeid='` completes with their paths.
local site = dir .. '/site'
for _, folder in ipairs({ '/include', '/data/cache', '/templets/default' }) do
  vim.fn.mkdir(site .. folder, 'p')
end
vim.fn.writefile({ '<?php' }, site .. '/include/common.inc.php')
vim.fn.writefile({ '<?php' }, site .. '/data/common.inc.php')
vim.fn.writefile({
  '<?php',
  '$cfg_Cs=array();',
  "$cfg_Cs[7]=array(0,1,1,'5Lqn5ZOB5Lit5b+D');", -- 产品中心
  "$cfg_Cs[8]=array(7,1,0,'5bel5Lia5rO1');", -- 工业泵
  "$cfg_Cs[9]=array(0,1,2,'6IGU57O75oiR5Lus');", -- 联系我们
}, site .. '/data/cache/inc_catalog_base.inc')
local sitePath = site .. '/templets/default/list_article.htm'
vim.fn.writefile({ "{dede:arclist typeid='' row='5'/}" }, sitePath)
vim.cmd('edit ' .. sitePath)
buf = vim.api.nvim_get_current_buf()
local function categories()
  local found = {}
  local result = complete(0, #"{dede:arclist typeid='") or {}
  for _, item in ipairs(result.items or result) do
    found[item.label] = item.detail
  end
  return found
end
-- The site is read off the server's main loop: its categories come once it is read.
if not vim.wait(10000, function() return categories()['8'] ~= nil end, 50) then
  fail("typeid=' offers no category of the site: " .. vim.inspect(categories()))
else
  local found = categories()
  if not (found['8'] or ''):find('产品中心 › 工业泵', 1, true) then
    fail('category 8 reads ' .. vim.inspect(found['8']))
  end
  if not (found['9'] or ''):find('联系我们', 1, true) then fail('no category 9: ' .. vim.inspect(found)) end
end

vim.lsp.stop_client(quarnel)
vim.wait(5000, function() return vim.lsp.get_client_by_id(quarnel) == nil end, 10)
finish()
