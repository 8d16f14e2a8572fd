// The toolbar button: reads the active page's address, title and content
// type and, for an HTML document, hands address and title to the native
// host KelIESupport, which passes them to Kel and tells the user the
// outcome. Anything else (a PDF, a picture, a page the browser keeps to
// itself) is left alone.
const api = globalThis.browser ?? globalThis.chrome;
const NATIVE_HOST = "kel.iesupport";
const HTML_TYPES = ["text/html", "application/xhtml+xml"];

api.action.onClicked.addListener(async (tab) => {
  let page;
  try {
    const [injection] = await api.scripting.executeScript({
      target: { tabId: tab.id },
      func: () => ({ url: document.URL, title: document.title, contentType: document.contentType }),
    });
    page = injection && injection.result;
  } catch (error) {
    return; // the browser lets no script into this page: not a document to catalogue
  }
  if (!page || !HTML_TYPES.includes(page.contentType)) {
    return;
  }
  try {
    await api.runtime.sendNativeMessage(NATIVE_HOST, page);
  } catch (error) {
    console.warn("Kel Web Cataloguer: the native host could not be reached:", error);
  }
});
