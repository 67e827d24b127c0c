;;; emacs_lsp.el --- Emacs with eglot as the language server's client  -*- lexical-binding: t -*-
;; Opens a template in mhtml-mode with the README's set-up, waits for the diagnostics,
;; completes `{dede:loo' with snippets off (plain text is inserted), and applies a quick
;; fix. Run by emacs_lsp.sh; exits 0 when all held.

(require 'eglot)
(require 'mhtml-mode)

(defvar quarnel-failures nil)
(defun quarnel-fail (format-string &rest args)
  (push (apply #'format format-string args) quarnel-failures))

(defun quarnel-wait (predicate seconds)
  "Let the server's messages in until PREDICATE holds or SECONDS pass."
  (let ((deadline (+ (float-time) seconds)))
    (while (and (not (funcall predicate)) (< (float-time) deadline))
      (accept-process-output nil 0.05))
    (funcall predicate)))

(let* ((dir (file-name-as-directory (getenv "WORKDIR")))
       (path (concat dir "index.htm")))
  ;; The README's set-up, as written (Quarnel is found on PATH).
  (with-eval-after-load 'eglot
    (add-to-list 'eglot-server-programs
                 '((html-mode mhtml-mode web-mode) . ("Quarnel" "--lsp"))))
  (dolist (hook '(html-mode-hook mhtml-mode-hook web-mode-hook))
    (add-hook hook #'eglot-ensure))
  (with-temp-file path
    (insert "<!DOCTYPE html>\n<html><body>\n"
            "<p>{dede:  field.title/}</p>\n"
            "<p>{dede:loo</p>\n"
            "</body></html>\n"))
  (find-file path)
  (unless (eq major-mode 'mhtml-mode)
    (quarnel-fail "index.htm opened in %s, not mhtml-mode" major-mode))
  ;; eglot-ensure connects after the command that opened the file, as the command loop
  ;; would run it.
  (run-hooks 'post-command-hook)
  (quarnel-wait (lambda () (eglot-current-server)) 10)
  (unless (eglot-current-server) (quarnel-fail "eglot did not start the server"))

  ;; Diagnostics: the space after `{dede:' on line 3.
  (flymake-start)
  (unless (quarnel-wait
           (lambda ()
             (cl-some (lambda (d)
                        (= 3 (line-number-at-pos (flymake-diagnostic-beg d))))
                      (flymake-diagnostics)))
           20)
    (quarnel-fail "no diagnostic on line 3: %S" (flymake-diagnostics)))

  ;; Completion: eglot compares the symbol at point (`dede:loo') with the items.
  (goto-char (point-min))
  (search-forward "{dede:loo")
  (let ((completion-styles '(basic)))
    (completion-at-point))
  (let ((line (buffer-substring (line-beginning-position) (line-end-position))))
    (unless (string= line "<p>{dede:loop}{/dede:loop}</p>")
      (quarnel-fail "completing {dede:loo gave %S" line)))

  ;; A quick fix applied: the space goes, and so does the diagnostic.
  (goto-char (point-min))
  (search-forward "{de")
  (let ((actions (eglot-code-actions (point) (point) "quickfix")))
    (if (null actions)
        (quarnel-fail "no quick fix on line 3")
      (eglot--apply-workspace-edit (plist-get (car actions) :edit))))
  (goto-char (point-min))
  (unless (search-forward "<p>{dede:field.title/}</p>" nil t)
    (quarnel-fail "the quick fix was not applied: %S" (buffer-string)))
  (eglot--signal-textDocument/didChange)
  (unless (quarnel-wait
           (lambda ()
             (not (cl-some (lambda (d)
                             (= 3 (line-number-at-pos (flymake-diagnostic-beg d))))
                           (flymake-diagnostics))))
           20)
    (quarnel-fail "the diagnostic stayed after the fix: %S" (flymake-diagnostics)))

  (let ((server (eglot-current-server)))
    (when server (eglot-shutdown server)))
  (set-buffer-modified-p nil)
  (when quarnel-failures
    (message "%s" (mapconcat #'identity (reverse quarnel-failures) "\n"))
    (kill-emacs 1))
  (kill-emacs 0))
