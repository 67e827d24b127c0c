-- Neovim as the language server's client: opens a template, waits for the diagnostics,
-- asks for completion inside `{dede:arclist ` and after `[field:`, then edits the buffer
-- and waits for the diagnostics to follow. Run by neovim_lsp.sh; exits 0 when all held.
local quarnel = os.getenv('QUARNEL')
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
}
vim.fn.writefile(template, path)
vim.cmd('edit ' .. path)
local buf = vim.api.nvim_get_current_buf()

local client_id = vim.lsp.start_client({
  name = 'quarnel',
  cmd = { quarnel, '--lsp' },
  root_dir = dir,
  on_exit = function(code) if code ~= 0 then fail('the server ended with ' .. code) end end,
})
if not client_id then fail('the server did not start'); finish() end
vim.lsp.buf_attach_client(buf, client_id)

local function diagnostics() return vim.diagnostic.get(buf) end
if not vim.wait(10000, function() return #diagnostics() > 0 end, 10) then
  fail('no diagnostics arrived')
end
-- `{dede:field.title}` without `/` runs to the next `/}`: reported on line 7.
local function onTitleLine()
  for _, d in ipairs(diagnostics()) do
    if d.lnum == 6 and d.code and d.message ~= '' then return true end
  end
  return false
end
if not onTitleLine() then fail('no coded diagnostic on line 7: ' .. vim.inspect(diagnostics())) end

local client = vim.lsp.get_client_by_id(client_id)
local function labels(line, character)
  local params = {
    textDocument = { uri = vim.uri_from_bufnr(buf) },
    position = { line = line, character = character },
  }
  local answer = client.request_sync('textDocument/completion', params, 5000, buf)
  local found = {}
  if not answer or answer.err then
    fail('completion at ' .. line .. ':' .. character .. ' failed: ' .. vim.inspect(answer))
    return found
  end
  local items = answer.result and (answer.result.items or answer.result) or {}
  for _, item in ipairs(items) do found[item.label] = true end
  return found
end
local function expect(found, wanted, absent, where)
  for _, label in ipairs(wanted) do
    if not found[label] then fail(where .. ': no ' .. label) end
  end
  for _, label in ipairs(absent) do
    if found[label] then fail(where .. ': offers ' .. label) end
  end
end

-- Inside `{dede:arclist `: its attributes; inside the block after `[field:`: its fields.
expect(labels(8, #'<p>{dede:arclist '), { 'row', 'titlelen', 'orderby' }, {}, 'in {dede:arclist ')
expect(labels(3, #'<li>[field:'), { 'title', 'arcurl', 'pubdate' }, {}, 'after [field:')

-- An edit: add the missing `/`; the diagnostic on line 7 goes away.
vim.api.nvim_buf_set_text(buf, 6, #'<title>{dede:field.title', 6, #'<title>{dede:field.title', { '/' })
if not vim.wait(10000, function() return not onTitleLine() end, 10) then
  fail('the diagnostic on line 7 stayed after the fix: ' .. vim.inspect(diagnostics()))
end

vim.lsp.stop_client(client_id)
vim.wait(5000, function() return vim.lsp.get_client_by_id(client_id) == nil end, 10)
finish()
