// Plays a list of steps on the page at a URL in headless Chromium (the
// system's /usr/bin/chromium, software GL) and prints what the page logged,
// one line each, prefixed "console: ".
//   node page.js URL STEPS_JSON
// Steps: {"wait": ms}, {"shot": "file.png"} (the canvas only),
// {"click": [x, y]} (canvas pixels from the top left), {"key": "Space"},
// {"reload": true}, {"open": "?query"} (the page again, at another query;
// both keep the profile, so IndexedDB survives),
// {"waitFor": "text"} (a console line containing it, within 30 s),
// {"saved": ["name", "out"]} (copies the file the game saved as name in its
// writable folder, as the browser's IndexedDB holds it, to the file out).
const fs = require('fs');
const puppeteer = require('puppeteer-core');

// The writable folder the page mounts on IndexedDB (web/prerun.js).
const SAVED_FOLDER = '/home/web_user/.local/share';

// Base64 of the saved file's bytes, read in the page; null when missing.
function readSaved(path) {
    return new Promise((resolve, reject) => {
        const opening = indexedDB.open(path.slice(0, path.lastIndexOf('/')));
        opening.onerror = () => reject(opening.error);
        opening.onsuccess = () => {
            const reading = opening.result.transaction('FILE_DATA').objectStore('FILE_DATA').get(path);
            reading.onerror = () => reject(reading.error);
            reading.onsuccess = () => {
                const entry = reading.result;
                if (!entry || !entry.contents)
                    return resolve(null);
                let text = '';
                for (const byte of new Uint8Array(entry.contents))
                    text += String.fromCharCode(byte);
                resolve(btoa(text));
            };
        };
    });
}

async function main() {
    const [url, stepsText] = process.argv.slice(2);
    const steps = JSON.parse(stepsText);
    const browser = await puppeteer.launch({
        executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
        headless: true,
        args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
               '--autoplay-policy=no-user-gesture-required'],
    });
    const lines = [];
    let waiting = null;
    try {
        const page = await browser.newPage();
        await page.setViewport({width: 480, height: 720});
        page.on('console', (message) => {
            const text = message.text();
            lines.push(text);
            if (waiting && text.includes(waiting.text))
                waiting.resolve();
        });
        page.on('pageerror', (error) => lines.push('page error: ' + error.message));
        await page.goto(url);
        for (const step of steps) {
            if (step.wait !== undefined) {
                await new Promise((resolve) => setTimeout(resolve, step.wait));
            } else if (step.shot) {
                const canvas = await page.$('#canvas');
                await canvas.screenshot({path: step.shot});
            } else if (step.click) {
                const canvas = await page.$('#canvas');
                const box = await canvas.boundingBox();
                const x = box.x + step.click[0];
                const y = box.y + step.click[1];
                await page.mouse.move(x, y);
                await page.mouse.down();
                await new Promise((resolve) => setTimeout(resolve, 100));
                await page.mouse.up();
            } else if (step.key) {
                await page.keyboard.press(step.key, {delay: 100});
            } else if (step.reload) {
                await page.reload();
            } else if (step.open !== undefined) {
                await page.goto(new URL(step.open, url).href);
            } else if (step.saved) {
                const bytes = await page.evaluate(readSaved, SAVED_FOLDER + '/' + step.saved[0]);
                if (bytes === null)
                    throw new Error('the page saved no ' + step.saved[0]);
                fs.writeFileSync(step.saved[1], Buffer.from(bytes, 'base64'));
            } else if (step.waitFor) {
                if (!lines.some((line) => line.includes(step.waitFor))) {
                    await new Promise((resolve, reject) => {
                        waiting = {text: step.waitFor, resolve};
                        setTimeout(() => reject(new Error('no console line with "' + step.waitFor + '"')), 30000);
                    });
                }
                waiting = null;
            }
        }
    } finally {
        await browser.close();
        for (const line of lines)
            console.log('console: ' + line);
    }
}

main().catch((error) => {
    console.error(error.message);
    process.exit(1);
});
